"""The path a Windows program under Wine gives a file of this machine: the
root folder is drive Z:."""
import os


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")

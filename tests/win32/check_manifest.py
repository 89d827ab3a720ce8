#!/usr/bin/python3
"""Reads the application manifest (RT_MANIFEST 24, id 1) back from a built
tellan.exe and checks it element by element:

    check_manifest.py <tellan.exe>
"""
import sys
import xml.etree.ElementTree as ElementTree

import pe_resources

RT_MANIFEST = 24
CREATEPROCESS_MANIFEST_ID = 1

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"

SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Windows Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


def manifest_resources(image):
    """Every RT_MANIFEST resource of a PE image: {(id, language): bytes}."""
    return pe_resources.resources_of_type(image, RT_MANIFEST)


class Checker:
    def __init__(self):
        self.failures = 0

    def expect(self, condition, what):
        if not condition:
            print("FAIL:", what)
            self.failures += 1
        return condition

    def one(self, parent, path, what):
        found = parent.findall(path) if parent is not None else []
        self.expect(len(found) == 1, "%s: expected one, found %d" % (what, len(found)))
        return found[0] if found else None

    def attributes(self, element, expected, what):
        if element is not None:
            self.expect(dict(element.attrib) == expected, "%s: %s, expected %s" % (what, dict(element.attrib), expected))

    def text(self, element, expected, what):
        if element is not None:
            self.expect((element.text or "").strip() == expected,
                        "%s: %r, expected %r" % (what, element.text, expected))


def check(manifest):
    c = Checker()
    root = ElementTree.fromstring(manifest)
    c.expect(root.tag == "{%s}assembly" % ASM_V1, "root element %s" % root.tag)
    c.expect(root.get("manifestVersion") == "1.0", "manifestVersion %s" % root.get("manifestVersion"))
    c.expect(sorted(child.tag for child in root) == sorted(
        ["{%s}trustInfo" % ASM_V3, "{%s}dependency" % ASM_V1, "{%s}compatibility" % COMPATIBILITY,
         "{%s}application" % ASM_V3]), "top-level elements: %s" % [child.tag for child in root])

    level = c.one(root, "{%s}trustInfo/{%s}security/{%s}requestedPrivileges/{%s}requestedExecutionLevel" %
                  (ASM_V3, ASM_V3, ASM_V3, ASM_V3), "requestedExecutionLevel")
    c.attributes(level, {"level": "asInvoker", "uiAccess": "false"}, "requestedExecutionLevel")

    controls = c.one(root, "{%s}dependency/{%s}dependentAssembly/{%s}assemblyIdentity" % (ASM_V1, ASM_V1, ASM_V1),
                     "dependency")
    c.attributes(controls, {"type": "win32", "name": "Microsoft.Windows.Common-Controls", "version": "6.0.0.0",
                            "processorArchitecture": "*", "publicKeyToken": "6595b64144ccf1df", "language": "*"},
                 "Common Controls dependency")

    systems = root.findall("{%s}compatibility/{%s}application/{%s}supportedOS" % (COMPATIBILITY, COMPATIBILITY,
                                                                               COMPATIBILITY))
    ids = [system.get("Id") for system in systems]
    c.expect(sorted(ids) == sorted(SUPPORTED_OS), "supportedOS: %s, expected %s" % (
        ids, ["%s (%s)" % (k, v) for k, v in SUPPORTED_OS.items()]))

    settings = "{%s}application/{%s}windowsSettings/" % (ASM_V3, ASM_V3)
    c.text(c.one(root, settings + "{%s}dpiAware" % SETTINGS_2005, "dpiAware"), "true/pm", "dpiAware")
    c.text(c.one(root, settings + "{%s}dpiAwareness" % SETTINGS_2016, "dpiAwareness"), "PerMonitorV2",
           "dpiAwareness")
    # The program works in the system's ANSI code page.
    c.expect(not any(element.tag.endswith("}activeCodePage") for element in root.iter()), "activeCodePage present")
    return c.failures


def main():
    program = sys.argv[1]
    with open(program, "rb") as f:
        image = f.read()
    manifests = manifest_resources(image)
    ids = sorted(resource_id for resource_id, _ in manifests)
    if ids != [CREATEPROCESS_MANIFEST_ID]:
        print("FAIL: %s: manifest resources %s, expected exactly one with id 1" % (program, ids))
        return 1
    failures = check(next(iter(manifests.values())))
    if failures == 0:
        print("OK: %s: manifest id 1: asInvoker, Common Controls 6.0.0.0, PerMonitorV2, Vista to Windows 10/11" %
              program)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

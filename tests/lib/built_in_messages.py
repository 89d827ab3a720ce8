"""The built-in texts the tests expect, as tests/data/built-in-messages.json
writes them down apart from the program's own string table."""
import json
import os

FIXTURE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data",
                       "built-in-messages.json")


def built_in_texts():
    """Each key of the built-in message table with its text."""
    with open(FIXTURE, encoding="utf-8") as fixture:
        return {row["key"]: row["text"] for row in json.load(fixture)["messages"]}

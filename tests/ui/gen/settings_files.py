# Writes the settings file of the defaults as Python's json module lays it
# out (tab indentation, no line end at the end), for the settings tests.
import json
import os

defaults = {
    "ui_font": {"default": True, "custom": {}},
    "math_size": 32,
    "math_spacing": 1,
    "input_size": 24,
    "msg_font": {"default": True, "custom": {}},
    "brackets": "international",
    "timeout": {"enabled": True, "value": 10},
}
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "..", "shell", "files", "default_settings.json"), "w") as f:
    f.write(json.dumps(defaults, indent="\t", ensure_ascii=False))

"""Base64 of each input line given as hex: "encode" writes one Base64 text per line,
"encodebytes" writes the MIME form (line breaks every 76 characters) with its breaks as "\\n".
"""
import base64
import sys

mode = sys.argv[1]
with open(sys.argv[2]) as src, open(sys.argv[3], "w") as dst:
    for line in src:
        data = bytes.fromhex(line.strip())
        if mode == "encode":
            dst.write(base64.b64encode(data).decode("ascii") + "\n")
        else:
            dst.write(base64.encodebytes(data).decode("ascii").replace("\n", "\\n") + "\n")

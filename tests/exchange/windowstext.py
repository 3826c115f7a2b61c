# The text files the exports write for Windows programs: code page 1250, every line ended by
# CR LF. The oracles read them through here and report a fault through their `error`.


def read_crlf_lines(name, error):
    """The file's bytes and its lines without their CR LF."""
    raw = open(name, "rb").read()
    try:
        text = raw.decode("cp1250")
    except UnicodeDecodeError as e:
        error(f"not code page 1250: {e}")
        text = raw.decode("cp1250", "replace")
    if not raw.endswith(b"\r\n"):
        error("the last line has no CR LF")
    return raw, text.split("\r\n")[:-1]

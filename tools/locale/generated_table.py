"""Writes a generated table of C++ initializer rows: its header comment (what
made it and from which source), one row per line, and a line on the
terminal with the count."""
import subprocess


def write_table(target, header, rows, counted):
    """header: the comment lines, without "// "; rows: the lines after it;
    counted: what the rows are, for the terminal line ("names")."""
    lines = [f"// {line}" for line in header] + list(rows)
    target.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"{target}: {len(rows)} {counted}")


def debian_package_version(package):
    """The installed version of a Debian package, for a table's header."""
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True,
                              text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return "unknown"

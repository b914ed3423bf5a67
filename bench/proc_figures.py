"""What /proc tells of a running program, for the measuring scripts beside it."""
import os


def libraries(pid):
    """The shared objects mapped into the process (the loader included), by path."""
    paths = set()
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            fields = line.split(maxsplit=5)
            if len(fields) == 6 and ".so" in os.path.basename(fields[5]):
                paths.add(fields[5].strip())
    return sorted(paths)


def memory_kb(pid):
    """PSS, and the memory the process has written (private dirty pages). PSS shares each
    library's pages among the processes that map them at the moment, and the clean ones
    count as private where no other process maps them: both are lower on a busy desktop
    than on a quiet test machine. The written pages are the process's own whatever else
    runs."""
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            name, _, rest = line.partition(":")
            if name in ("Pss", "Private_Dirty"):
                fields[name] = int(rest.split()[0])
    return fields.get("Pss", -1), fields.get("Private_Dirty", 0)


def cpu_seconds(pid):
    """User and system time of all the process's threads so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # After the command name: state is field 3, utime 14 and stime 15 (1-based).
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def thread_names(pid):
    """The names of the process's threads, one entry a thread."""
    names = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                names.append(f.read().strip())
        except (FileNotFoundError, ProcessLookupError):  # a thread that has just ended
            pass
    return sorted(names)

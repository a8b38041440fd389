# Sourced by bench/startup-and-memory and bench/response-under-x: the document both open, the
# wait for a process to go idle, the median of the runs and its wording.

# Writes 10 MB of RTF to the path given: paragraphs of ordinary words, every seventh word bold.
write_ten_megabyte_rtf() {
    python3 - "$1" <<'PY'
import sys
words = "the quick brown fox jumps over a lazy dog while seven wise men read".split()
out = [r"{\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;}}\f0\fs24 "]
size, n = len(out[0]), 0
while size < 10 * 1024 * 1024:
    line = []
    for _ in range(60):
        word = words[n % len(words)]
        line.append(r"{\b %s}" % word if n % 7 == 0 else word)
        n += 1
    paragraph = " ".join(line) + r"\par" + "\n"
    out.append(paragraph)
    size += len(paragraph)
out.append("}")
open(sys.argv[1], "w").write("".join(out))
PY
}

now() { date +%s.%N; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }

# Waits until the process has used no processor time for half a second and prints when it last
# did, as seconds since the epoch; after a limit of seconds, prints nothing.
idle_since() {
    local pid=$1 limit=$2 last ticks changed quiet=0
    local deadline=$((SECONDS + limit))
    last=$(cpu_ticks "$pid")
    changed=$(now)
    while [ "$quiet" -lt 25 ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 0
        sleep 0.02
        ticks=$(cpu_ticks "$pid")
        if [ "$ticks" != "$last" ]; then
            last=$ticks
            changed=$(now)
            quiet=0
        else
            quiet=$((quiet + 1))
        fi
    done
    echo "$changed"
}

# The median of one value a line; a value ">N" (a start cut off at the limit) counts as N and
# keeps its mark.
median() {
    sed 's/^>\(.*\)/\1 >/' | sort -n -k1,1 \
        | awk '{ v[NR] = $1; mark[NR] = $2 } END { m = int((NR + 1) / 2); print mark[m] v[m] }'
}

# Seconds as milliseconds, or a value ">N" as "more than N s".
in_words() {
    case $1 in
    '>'*) echo "more than ${1#>} s" ;;
    *) echo "$(printf '%.0f' "$(echo "$1 * 1000" | bc)") ms" ;;
    esac
}

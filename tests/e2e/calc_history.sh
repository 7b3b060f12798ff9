#!/usr/bin/env bash
# ledgerly's figures for scripts: data files saved by a headless session, their
# report as CSV and JSON read back by a CSV reader and a JSON parser and held
# against the text report, their history in date order, the chart as PNG, SVG
# and PDF, and the errors: standard error, status 1 and nothing written.
set -u
source "$(dirname "$0")/lib/common.sh" "$@"
scripts="$source_dir/tests/e2e/calc_history"

mkdir books
headless_ends 0 -C books "$ledgerly" "$scripts/dated_saves.txt"
[ -f books/2026-01-31.LDG ] && [ -f books/2026-06-30.LDG ] ||
  stop "the session saved: $(ls books | tr '\n' ' ')"
# A file without a date in its name goes by its modification date.
cp books/2026-01-31.LDG books/older.ldg
touch -d '2025-11-15 12:00' books/older.ldg

# The report's figures, against the text report's own lines.
"$ledgerly" --report books/2026-06-30.LDG >report.txt || fail "--report: status $?"
"$ledgerly" --report books/2026-06-30.LDG --format csv --output report.csv ||
  fail "--format csv: status $?"
"$ledgerly" --report books/2026-06-30.LDG --format json >report.json 2>errors.txt ||
  fail "--format json: status $?"
[ -s errors.txt ] && fail "--format json wrote to standard error: $(cat errors.txt)"
python3 - report.txt report.csv report.json <<'PY' || fail "the report's figures disagree"
import csv, json, re, sys
from decimal import Decimal
text, csv_name, json_name = sys.argv[1:]
report = open(text).read()
def shown(label):
    m = re.search(re.escape(label) + r"\s+\$\s*([-\d,.]+)", report)
    return Decimal(m.group(1).replace(",", ""))
rows = list(csv.DictReader(open(csv_name, newline="")))
assert open(csv_name, "rb").read().count(b"\r\n") == len(rows) + 1, "CSV records end in CR LF"
by_row = {}
for r in rows:
    by_row.setdefault(r["row"], []).append(r)
assert len(by_row["category"]) == 35, len(by_row["category"])
for g in by_row["group_total"]:
    parts = [Decimal(c["amount"]) for c in by_row["category"] if c["group"] == g["group"]]
    assert sum(parts) == Decimal(g["amount"]), g
checking = [c for c in by_row["category"] if c["category"] == "Checking"][0]
assert checking["amount"] == "9000.00" and checking["section"] == "Assets", checking
assert Decimal(by_row["total_assets"][0]["amount"]) == shown("TOTAL ASSETS:") == Decimal("9000.00")
assert Decimal(by_row["total_liabilities"][0]["amount"]) == shown("TOTAL LIABILITIES:")
assert Decimal(by_row["net_worth"][0]["amount"]) == shown("NET WORTH:") == Decimal("7750.00")

data = json.load(open(json_name), parse_float=Decimal)
assert data["net_worth"] == Decimal("7750.00") and data["total_liabilities"] == Decimal("1250.00")
assert len(data["categories"]) == 35 and len(data["groups"]) == 7
assert data["quick_ratio"] == Decimal("7.20"), data["quick_ratio"]
assert "7.20" in re.search(r'quick ratio" is:\s+(\S+)', report).group(1)
assert data["fixed_asset_ratio"] == 0
table = {(p["years"], p["rate"]): p["value"] for p in data["projection"]}
assert len(table) == 9 and table[(5, 5)] == Decimal("9889.00"), table
PY

# The history, in date order with its changes, as CSV, JSON and a table.
"$ledgerly" --history books --format csv >history.csv || fail "--history csv: status $?"
"$ledgerly" --history books/2026-06-30.LDG books/older.ldg books/2026-01-31.LDG \
  --format json --output history.json || fail "--history json: status $?"
python3 - history.csv history.json <<'PY' || fail "the history is not as saved"
import csv, json, sys
from decimal import Decimal
rows = list(csv.DictReader(open(sys.argv[1], newline="")))
expected = [("2025-11-15", "books/older.ldg", "5000.00", "0.00", "5000.00", ""),
            ("2026-01-31", "books/2026-01-31.LDG", "5000.00", "0.00", "5000.00", "0.00"),
            ("2026-06-30", "books/2026-06-30.LDG", "9000.00", "1250.00", "7750.00", "2750.00")]
got = [(r["date"], r["file"], r["total_assets"], r["total_liabilities"], r["net_worth"],
        r["change"]) for r in rows]
assert got == expected, got
data = json.load(open(sys.argv[2]), parse_float=Decimal)
assert [r["date"] for r in data["rows"]] == [e[0] for e in expected], data
assert data["rows"][0]["change"] is None and data["rows"][2]["change"] == Decimal("2750.00")
PY
"$ledgerly" --history books >history.txt || fail "--history: status $?"
grep -q '^2026-06-30  books/2026-06-30.LDG  *9,000.00  *1,250.00  *7,750.00  *+2,750.00$' \
  history.txt || fail "the history table: $(cat history.txt)"

# The chart in each format, and its table as well.
for format in png svg pdf; do
  "$ledgerly" --history books --chart "worth.$format" >/dev/null 2>errors.txt ||
    fail "--chart worth.$format: status $? ($(cat errors.txt))"
done
python3 - <<'PY' || fail "the charts are not PNG, SVG and PDF"
import struct
png = open("worth.png", "rb").read()
assert png[:8] == b"\x89PNG\r\n\x1a\n" and png[12:16] == b"IHDR"
assert struct.unpack(">II", png[16:24]) == (960, 540), struct.unpack(">II", png[16:24])
assert b"<svg" in open("worth.svg", "rb").read(400)
assert open("worth.pdf", "rb").read(5) == b"%PDF-"
PY

# Errors: a message naming the file on standard error, status 1, nothing on
# standard output and no output file.
expect_error() {
  local message=$1 expected_status=$2
  shift 2
  local status=0
  "$ledgerly" "$@" >stdout.txt 2>stderr.txt || status=$?
  [ "$status" -eq "$expected_status" ] || fail "$*: status $status, not $expected_status"
  [ "$(cat stderr.txt)" = "$message" ] || fail "$*: said '$(cat stderr.txt)', not '$message'"
  [ -s stdout.txt ] && fail "$*: wrote to standard output: $(cat stdout.txt)"
}
head -c 100 books/2026-01-31.LDG >short.ldg
expect_error "MISSING.LDG does not exist." 1 --history books MISSING.LDG --output out.csv
expect_error "short.ldg is too short for a data file: it holds 100 of its 252 bytes." 1 \
  --history short.ldg books --format json
expect_error "short.ldg is too short for a data file: it holds 100 of its 252 bytes." 1 \
  --history books short.ldg --chart out.png
[ -e out.csv ] || [ -e out.png ] && fail "output was written for a failed history"
ln -s books/2026-06-30.LDG link.ldg
cp books/2026-06-30.LDG saved.copy
expect_error "link.ldg is the data file books/2026-06-30.LDG; choose another output." 1 \
  --report books/2026-06-30.LDG --format csv --output link.ldg
cmp -s books/2026-06-30.LDG saved.copy || fail "the refused output changed the data file"
expect_error "ledgerly: --output goes with --report or --history (see --help)" 64 --output x.csv
expect_error "ledgerly: --format wants text, csv or json, not \"xml\" (see --help)" 64 \
  --report books/2026-06-30.LDG --format xml
expect_error "ledgerly: --chart wants a file ending in .png, .svg or .pdf (see --help)" 64 \
  --history books --chart worth.gif
# An output file takes its place only when complete; a device is not renamed over.
expect_error "/dev/full cannot be written (I/O error 5)." 1 \
  --report books/2026-06-30.LDG --format csv --output /dev/full
# A full disk and a reader that has gone are failures of standard output.
status=0
"$ledgerly" --history books >/dev/full 2>stderr.txt || status=$?
[ "$status" -eq 1 ] && grep -q "Standard output cannot be written" stderr.txt ||
  fail "--history >/dev/full: status $status, said '$(cat stderr.txt)'"
# The same for any text of the program's, such as the version.
status=0
"$ledgerly" /VER >/dev/full 2>stderr.txt || status=$?
[ "$status" -eq 1 ] && [ "$(cat stderr.txt)" = "ledgerly: standard output: write error" ] ||
  fail "/VER >/dev/full: status $status, said '$(cat stderr.txt)'"
python3 - "$ledgerly" <<'PY' || fail "a closed pipe on standard output is not an error"
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
run = subprocess.run([sys.argv[1], "--report", "books/2026-06-30.LDG"], stdout=write_end,
                     stderr=subprocess.PIPE)
assert run.returncode == 1, run.returncode
assert b"Standard output cannot be written" in run.stderr, run.stderr
PY

"$ledgerly" --help >help.txt || fail "--help: status $?"
for option in --report --history --format --output --chart; do
  grep -q -- "$option" help.txt || fail "--help leaves out $option"
done

finish

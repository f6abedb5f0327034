#!/usr/bin/env python3
"""The design command's CSV against its JSON, field by field, for generated requests.

csv_json_agree.py BINARY: single designs (--format csv and --format json) and batches (csv and
jsonl, with --verify) over generated requests of both supplies, every tolerance, both
capacitor rules and both part rules. Every CSV column must stand for a JSON field and hold the same value; a column
this script does not know fails the test, so a new column is written in both formats or not at
all. Prints one line per difference and exits 1 when there is any.
"""
import csv
import io
import json
import math
import random
import subprocess
import sys

BINARY = sys.argv[1]
failures = []


def fail(where, text):
    failures.append(f"{where}: {text}")


def requests(count, seed):
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        dual = rnd.random() < 0.5
        f_low = math.exp(rnd.uniform(math.log(20), math.log(20000)))
        f_high = (math.exp(rnd.uniform(math.log(f_low * 1.01), math.log(480000)))
                  if rnd.random() < 0.8 else math.exp(rnd.uniform(math.log(6e5), math.log(1.1e8))))
        top = (42 if dual else 21) if f_high <= 480000 else 0.17
        vout = math.exp(rnd.uniform(math.log(top * 1e-3), math.log(top * 0.99)))
        vin = vout * math.exp(rnd.uniform(math.log(1e-3), math.log(0.9)))
        vcc_min = (vout / 2 + 1 if vout > 8 else 5) if dual else (vout + 1 if vout > 4 else 5)
        vcc = rnd.uniform(vcc_min + 0.01, 22)
        load = math.exp(rnd.uniform(math.log(10), math.log(1e7)))
        out.append(["dual" if dual else "single", f"{f_low:.6g}", f"{f_high:.7g}", f"{vin:.5g}",
                    f"{vout:.5g}", f"{vcc:.4g}", f"{load:.4g}", rnd.choice(["1", "5", "10", "", "2", "1E39"])])
    return out


def number(text):
    """A CSV or JSON number as a float; None for an empty field or JSON null."""
    if text is None or text == "":
        return None
    if isinstance(text, bool):
        raise ValueError("a boolean")
    return float(text)


def same_number(where, name, csv_text, json_value):
    a = number(csv_text)
    b = json_value
    if csv_text == "inf" and b is None:
        return  # JSON has no infinity
    if a is None and b is None:
        return
    if a is None or b is None or not (a == float(b)):
        fail(where, f"{name}: csv {csv_text!r}, json {json_value!r}")


def corner(v, part):
    for c in v["corners"]:
        if c["part"] == part:
            return c["hz"]
    return None


VERIFICATION = {
    "opampA0": lambda v: v["model"]["a0"],
    "opampGbw_Hz": lambda v: v["model"]["gbwHz"],
    "opampSlew_VPerUs": lambda v: v["model"]["slewVPerUs"],
    "resistorTolerance_pct": lambda v: v["model"]["resistorTolerancePct"],
    "capacitorTolerance_pct": lambda v: v["model"]["capacitorTolerancePct"],
    "midbandGain": lambda v: v["midbandGain"],
    "gainError_pct": lambda v: v["gainErrorPct"],
    "worstCaseLow": lambda v: v["worstCase"]["low"],
    "worstCaseHigh": lambda v: v["worstCase"]["high"],
    "worstCaseAtFLow_dB": lambda v: v["worstCase"]["atFLowDb"],
    "worstCaseAtFHigh_dB": lambda v: v["worstCase"]["atFHighDb"],
    "mcRuns": lambda v: v["monteCarlo"] and v["monteCarlo"]["runs"],
    "mcSeed": lambda v: v["monteCarlo"] and v["monteCarlo"]["seed"],
    "mcMean": lambda v: v["monteCarlo"] and v["monteCarlo"]["mean"],
    "mcP1": lambda v: v["monteCarlo"] and v["monteCarlo"]["p1"],
    "mcP99": lambda v: v["monteCarlo"] and v["monteCarlo"]["p99"],
    "mcYield_pct": lambda v: v["monteCarlo"] and v["monteCarlo"]["yieldPct"],
    "c1Corner_Hz": lambda v: corner(v, "C1"),
    "c2Corner_Hz": lambda v: corner(v, "C2"),
    "c3Corner_Hz": lambda v: corner(v, "C3"),
    "fLower3dB_Hz": lambda v: v["fLower3dB"],
    "fUpper3dB_Hz": lambda v: v["fUpper3dB"],
    "atFLow_dB": lambda v: v["atFLow"]["db"],
    "atFLowPhase_deg": lambda v: v["atFLow"]["phaseDeg"],
    "atFHigh_dB": lambda v: v["atFHigh"]["db"],
    "atFHighPhase_deg": lambda v: v["atFHigh"]["phaseDeg"],
    "swingRequested_V": lambda v: v["swing"]["requestedPkPk"],
    "swingLimit_V": lambda v: v["swing"]["limitPkPk"],
    "swingHeadroom_V": lambda v: v["swing"]["headroomPkPk"],
    "fullPower_Hz": lambda v: v["swing"]["fullPowerHz"],
    "noiseTemperature_K": lambda v: v["noise"]["temperatureK"],
    "opampEn_VPerRtHz": lambda v: v["noise"]["enVPerRtHz"],
    "opampIn_APerRtHz": lambda v: v["noise"]["inAPerRtHz"],
    "noiseAt_Hz": lambda v: v["noise"]["atHz"],
    "noiseOutputDensity_VPerRtHz": lambda v: v["noise"]["outputDensity"],
    "noiseInputDensity_VPerRtHz": lambda v: v["noise"]["inputDensity"],
    "noiseOutputRms_V": lambda v: v["noise"]["outputRms"],
    "snr_dB": lambda v: v["noise"]["snrDb"],
    "opampVos_V": lambda v: v["dc"]["vosV"],
    "opampIb_A": lambda v: v["dc"]["ibA"],
    "opampIos_A": lambda v: v["dc"]["iosA"],
    "dcReference_V": lambda v: v["dc"]["referenceV"],
    "dcOutputOffset_V": lambda v: v["dc"]["outputOffsetV"],
    "dcWorstOffset_V": lambda v: v["dc"]["worstOffsetV"],
    "dcHeadroomLeft_V": lambda v: v["dc"]["headroomLeftPkPk"],
}


def compare(where, row, record):
    """One CSV row (a dict) against one JSON record."""
    if "error" in record or row.get("error"):
        if record.get("error", "") != row.get("error", ""):
            fail(where, f"error: csv {row.get('error')!r}, json {record.get('error')!r}")
        return
    components = {c["name"].lower(): c for c in record["components"]}
    verification = record.get("verification")
    for name, text in row.items():
        if name == "line":
            if int(text) != record["line"]:
                fail(where, f"line: csv {text}, json {record['line']}")
        elif name == "error":
            pass
        elif name == "supply":
            if text != record["supply"]:
                fail(where, f"supply: csv {text}, json {record['supply']}")
        elif name.split("_")[0] in record["state"]:
            same_number(where, name, text, record["state"][name.split("_")[0]])
        elif name == "resistorTable":
            tables = {c["table"] for c in record["components"] if c["name"][0] == "R"}
            if tables != {text}:
                fail(where, f"resistorTable: csv {text}, json {tables}")
        elif name == "capacitorTable":
            tables = {c["table"] for c in record["components"] if c["name"][0] == "C"}
            if tables != {text}:
                fail(where, f"capacitorTable: csv {text}, json {tables}")
        elif name.endswith("Shown") and name[:-5] in ("r1", "r2", "r3", "r4", "c1", "c2", "c3"):
            c = components.get(name[:-5])
            if (c["shown"] if c else "") != text:
                fail(where, f"{name}: csv {text!r}, json {c and c['shown']!r}")
        elif name.endswith("Outside") and name[:-7] in ("r1", "r2", "r3", "r4", "c1", "c2", "c3"):
            c = components.get(name[:-7])
            if (("true" if c["outside"] else "false") if c else "") != text:
                fail(where, f"{name}: csv {text!r}, json {c and c['outside']!r}")
        elif name in VERIFICATION and verification is not None:
            same_number(where, name, text, VERIFICATION[name](verification))
        elif name == "notes":
            told = "; ".join(record.get("notes", []))
            if told != text:
                fail(where, f"notes: csv {text!r}, json {told!r}")
        elif name == "warnings" and verification is not None:
            codes = " ".join(w["code"] for w in verification["warnings"])
            if codes != text:
                fail(where, f"warnings: csv {text!r}, json {codes!r}")
        else:
            fail(where, f"the CSV column {name} stands for no JSON field this test knows")
    # The standard values the components show are the state's.
    for c in record["components"]:
        field = c["name"].lower() + "Std"
        if c["name"] == "R2" and record["supply"] == "single":
            field = "r1Std"
        if c["standard"] != record["state"][field]:
            fail(where, f"{c['name']}: standard {c['standard']}, state {record['state'][field]}")


def run(arguments, stdin=None):
    done = subprocess.run([BINARY, "design"] + arguments, input=stdin, capture_output=True,
                          text=True, check=False)
    if done.returncode not in (0, 4):
        fail(" ".join(arguments[:3]), f"exit {done.returncode}: {done.stderr.strip()}")
    return done.stdout


NAMES = ["--supply", "--f-low", "--f-high", "--vin", "--vout", "--vcc", "--load", "--tolerance"]
singles = requests(40, 11)
batch = requests(400, 12)
for rule in (["--caps", "nearest"], ["--caps", "up"], ["--parts", "meet"]):
    caps = " ".join(rule)
    for i, r in enumerate(singles):
        arguments = [a for pair in zip(NAMES, r) if pair[1] != "" for a in pair]
        arguments += rule + ["--mc-runs", "200"]
        where = f"single {i + 1} {caps}"
        text = run(arguments + ["--format", "csv"])
        rows = list(csv.DictReader(io.StringIO(text)))
        record = json.loads(run(arguments + ["--format", "json"]))
        if len(rows) != 1:
            fail(where, f"{len(rows)} CSV rows")
            continue
        compare(where, rows[0], record)
    lines = "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms,tolerancePct\n" + "".join(
        ",".join(r) + "\n" for r in batch)
    for verify in ([], ["--verify", "--mc-runs", "100"]):
        common = ["--batch", "-"] + rule + verify
        rows = list(csv.DictReader(io.StringIO(run(common + ["--format", "csv"], lines))))
        records = [json.loads(l) for l in run(common + ["--format", "jsonl"], lines).splitlines()]
        if len(rows) != len(records) or len(rows) != len(batch):
            fail(f"batch {caps} {verify}", f"{len(rows)} CSV rows, {len(records)} JSON")
        for row, record in zip(rows, records):
            compare(f"batch line {row.get('line')} {caps} {' '.join(verify)}", row, record)

for f in failures[:40]:
    print(f)
print(f"csv_json_agree: {len(failures)} differences")
sys.exit(1 if failures else 0)

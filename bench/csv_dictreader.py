#!/usr/bin/env python3
"""Times csv.DictReader over a file: reads, decodes and keeps every row, as CsvBench does.
Prints the seconds and the number of rows."""
import csv
import sys
import time

start = time.perf_counter()
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.DictReader(f))
elapsed = time.perf_counter() - start
print(f"{elapsed:.6f} {len(rows)}")

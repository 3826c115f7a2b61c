# Reads a definitions file as any CSV reader would (";" between cells, double quotes around a
# cell that holds one, code page 1250) and prints its rows as JSON, one list of cells per line.
import csv
import json
import sys

with open(sys.argv[1], encoding="cp1250", newline="") as f:
    for row in csv.reader(f, delimiter=";", quotechar='"'):
        print(json.dumps(row, ensure_ascii=False))

# Writes a column text file for the conversion: line 1 "N 0", N name lines, then ROWS rows of
# x and N y values, one row a line. Each column is a smooth curve (a sine with the column's own
# height and period over a slow rise) written with 3 decimals, a fixed function of row and
# column, so every run makes the same bytes.
#   awk -v COLS=200 -v ROWS=1535 -f gen-text.awk > FILE
BEGIN {
  printf "%d 0\n", COLS
  for (k = 1; k <= COLS; k++)
    printf "CURVA %d: PRESSAO NO PONTO %d (kPa)\n", k, k
  for (i = 0; i < ROWS; i++) {
    line = sprintf("%.2f", i * 0.25)
    for (k = 1; k <= COLS; k++) {
      a = 20 + (k % 9) * 12
      w = (1 + k % 7) * 0.002
      line = line sprintf(" %.3f", a + a * 0.8 * sin(i * w + k) + i * 0.01)
    }
    print line
  }
}

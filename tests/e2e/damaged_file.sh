#!/usr/bin/env bash
# A catch file with a photo's blob page overwritten: the browser on that trip
# shows a box naming the damaged file in Japanese; closing the windows ends
# the program within a few seconds; on a second start, the browser open, a
# TERM ends it within a second, status 0.
#   tests/e2e/damaged_file.sh build/app/tolvane .
source "$(dirname "$0")/lib.sh"

e2e_init "$@"
e2e_start_desktop

# One trip with two photos of three 8 KB pages each; the second page of the
# first photo is then overwritten by the third of the second (blob pages:
# type 8 at byte 0, lead page at 16, sequence at 20).
damaged_trip() {
  convert -size 110x110 xc: +noise Random -quality 90 a.jpg
  convert -size 120x120 xc: +noise Random -quality 90 b.jpg
  e2e_sql SORVENDA.FDB "insert into FISH_DATA (CODENO, DAY_DATA, BASYO, FISH1, FISH1_KAZU, PHOTO1)
      values (1, '2024/05/01', 'x', 'y', 1, x'$(od -An -v -tx1 a.jpg | tr -d ' \n')');
    update FISH_DATA set PHOTO2 = x'$(od -An -v -tx1 b.jpg | tr -d ' \n')' where CODENO = 1; commit" >/dev/null
  python3 -c '
import struct; f = open("SORVENDA.FDB", "r+b"); d = f.read(); z = 8192; blobs = {}
for n in (n for n in range(len(d) // z) if d[n * z] == 8):
    lead, seq = struct.unpack_from("<II", d, n * z + 16); blobs.setdefault(lead, {})[seq] = n
a, b = (blobs[k] for k in sorted(blobs)[:2]); f.seek(a[1] * z); f.write(d[b[2] * z:(b[2] + 1) * z])' ||
    e2e_fail "no blob pages to damage"
}

open_browser() {
  main=$(e2e_shown "釣果記録" 600 480)
  e2e_box_ok "$main"                           # no lessons table
  e2e_click "$main" 152 112                    # ＤＡＴＡ　表示
  box=$(e2e_box)                               # the damaged file, in Japanese
  e2e_expect_eq "釣果記録のデータベース SORVENDA.FDB を読めません：ファイルが壊れています" \
    "$(e2e_box_text "$box" | head -n 1)" "the browser's box names the damaged file"
  e2e_key "$box" Return
  e2e_wait_gone "$box"
  br=$(e2e_window "釣果記録" 960 710)
}

e2e_start_program damaged_trip
open_browser
e2e_click "$br" 856 19                         # 戻　る
e2e_wait_gone "$br"
e2e_wait_active "$main"
e2e_click "$main" 501 26                       # 閉じる
e2e_program_gone_within 5000 || e2e_fail "still running 5 seconds after the windows closed"
e2e_expect_eq 0 "$E2E_PROGRAM_RC" "the windows closed, the program ended in $E2E_ENDED_MS ms"

e2e_start_program                              # the same files again
open_browser
kill -TERM "$E2E_PROGRAM_PID"
e2e_program_gone_within 1000 || e2e_fail "still running a second after TERM"
e2e_expect_eq 0 "$E2E_PROGRAM_RC" "TERM with the browser open ended it in $E2E_ENDED_MS ms"
e2e_expect_eq "1|2024/05/01" "$(e2e_sql SORVENDA.FDB "select CODENO, DAY_DATA from FISH_DATA")" \
  "the trip's other columns read back"
e2e_pass

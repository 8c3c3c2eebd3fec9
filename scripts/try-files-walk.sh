#!/usr/bin/env bash
# A manual trial of files a new user may meet, on a virtual X display: a start whose data folder
# does not exist yet (a new account), then a project file from a newer or damaged version (a
# strategy of an unknown type and a number that is no number), opened, its question answered,
# and Ctrl+S. Every step leaves a picture in the output folder (NN-step.png). Not part of the
# test suite: look at the pictures.
#
#   scripts/try-files-walk.sh [build folder] [output folder]
source "$(dirname "$0")/kestravo3-walk-common.sh"

echo "output: $out (display $DISPLAY)"
template="$build/bin/default.xml"
hostile="$home/Documents/Newer.kv3"
# The installed template as a project file, its second strategy of type 99 and its first
# strategy's lane width "NaN".
python3 - "$template" "$hostile" <<'PY'
import struct, sys, zlib, re
data = open(sys.argv[1], 'rb').read()
xml = zlib.decompress(data[4:]).decode('utf-8')
strategies = [m.start() for m in re.finditer(r'<clsStrategy\b', xml)]
def edit(text, start, pattern, value):
    m = re.compile(pattern, re.S).search(text, start)
    return text[:m.start(1)] + value + text[m.end(1):]
xml = edit(xml, strategies[1], r'<Property iID="3"[^>]*>.*?<vValue>([^<]*)</vValue>', '99')
geometry = xml.index('sName="clsGeometry"', strategies[0])
xml = edit(xml, geometry, r'<Property iID="1"[^>]*>.*?<vValue>([^<]*)</vValue>', 'NaN')
raw = xml.encode('utf-8')
open(sys.argv[2], 'wb').write(struct.pack('<I', len(raw)) + zlib.compress(raw))
PY
before=$(md5sum <"$hostile")
# 1. A new account: no data folder at all.
rm -rf "$home/data"
start
main=$(wait_title "Kestravo II$" 60) || exit 1
sleep 2
shot started-without-data-folder
ls -ld "$home/data" "$home/data/The Orvell Group" "$home/data/The Orvell Group/KV3/public" 2>&1
quit "$main"
# 2. The newer file: the question, then the project without the unknown strategy.
start "$hostile"
question=$(wait_title "Unknown strategy type" 60) || exit 1
sleep 1
shot unknown-type-question
keys "$question" alt+y
if box=$(wait_title "^Kestravo II$" 10 2>/dev/null) && [ "$box" != "$main" ]; then :; fi
sleep 2
shot replaced-values-box
keys "$(wait_title "Kestravo II" 5)" Return
sleep 2
main=$(wait_title "Kestravo II$" 30) || exit 1
shot opened-without-it
# 3. Ctrl+S: the file has no name any more, so Save asks for one.
keys "$main" ctrl+s
save=$(wait_title "Save Project As" 20) && shot save-asks-for-a-name && keys "$save" Escape
quit "$main"
[ "$(md5sum <"$hostile")" = "$before" ] && echo "the file is as it was: $hostile" || echo "The file changed." >&2

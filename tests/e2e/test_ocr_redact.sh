# Hiding secrets and copying text on the desktop at scale 1 (see ocr_walk.sh).
. "$(dirname "$0")/ocr_walk.sh"

# Hiding secrets and copying text on a desktop at scale 2 (see ocr_walk.sh):
# the proposals' frames and the filled boxes in screen pixels, the keys on a
# German keyboard, Enter pressed while the toolbox is the active window.
export QT_SCALE_FACTOR=2 OCR_WALK_LAYOUT=de OCR_WALK_TOOLBOX_ENTER=1
. "$(dirname "$0")/ocr_walk.sh"

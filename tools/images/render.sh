#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates every compiled-in PNG under res/ from its SVG source.
# Sources live in tools/images/, except the themed images, whose SVG twins sit
# beside their PNGs under res/darkgreen/png/ and are compiled in as well.
# Uses the Qt-based renderer svg2png (in.svg out.png WIDTH HEIGHT) that the
# build puts in build/devtools; set SVG2PNG to use another copy.
# Usage: tools/images/render.sh
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
svg2png=${SVG2PNG:-$root/build/devtools/svg2png}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
theme=res/darkgreen/png

# source                                      target                                  width height
while read -r src dst w h; do
    case "$src" in ''|'#'*) continue ;; esac
    mkdir -p "$root/$(dirname "$dst")"
    "$svg2png" "$root/$src" "$root/$dst" "$w" "$h"
    echo "$dst ${w}x$h"
done <<LIST
$theme/common/CustomDialog/success.svg        $theme/common/CustomDialog/success.png       72 72
$theme/common/CustomDialog/failed.svg         $theme/common/CustomDialog/failed.png        72 72
$theme/common/CustomDialog/info.svg           $theme/common/CustomDialog/info.png          72 72
tools/images/closeSprite.svg                  $theme/home/Header/close.png                 64 16
$theme/playback/TimeUp.svg                    $theme/playback/TimeUp.png                   16 16
$theme/playback/TimeDown.svg                  $theme/playback/TimeDown.png                 16 16
$theme/playback/Checkbox_unselected.svg       $theme/playback/Checkbox_unselected.png      16 16
$theme/playback/Checkbox_selected.svg         $theme/playback/Checkbox_selected.png        16 16
$theme/playback/Checkbox_partialselected.svg  $theme/playback/Checkbox_partialselected.png 16 16
$theme/playback/Checkbox_unselected_disabled.svg      $theme/playback/Checkbox_unselected_disabled.png      16 16
$theme/playback/Checkbox_selected_disabled.svg        $theme/playback/Checkbox_selected_disabled.png        16 16
$theme/playback/Checkbox_partialselected_disabled.svg $theme/playback/Checkbox_partialselected_disabled.png 16 16
$theme/Equipmentmanagement/Scrollbar_down.svg $theme/Equipmentmanagement/Scrollbar_down.png 18 18
$theme/faceID/updateGroup.svg                 $theme/faceID/updateGroup.png                20 20
tools/images/painter/ipc.svg                  res/painter/ipc.png                          120 180
tools/images/painter/people.svg               res/painter/people.png                       22 52
tools/images/painter/car.svg                  res/painter/car.png                          120 84
tools/images/painter/pitch.svg                res/painter/pitch.png                        70 50
tools/images/painter/level.svg                res/painter/level.png                        50 50
tools/images/graphicsScene/image.svg          res/graphicsScene/image.png                  30 30
tools/images/graphicsScene/ipc.svg            res/graphicsScene/ipc.png                    30 30
tools/images/graphicsScene/car.svg            res/graphicsScene/car.png                    30 30
tools/images/graphicsScene/persion.svg        res/graphicsScene/persion.png                30 30
tools/images/graphicsScene/line.svg           res/graphicsScene/line.png                   30 30
tools/images/graphicsScene/polygon.svg        res/graphicsScene/polygon.png                30 30
tools/images/graphicsScene/polyline.svg       res/graphicsScene/polyline.png               30 30
tools/images/graphicsScene/scale.svg          res/graphicsScene/scale.png                  30 30
tools/images/graphicsScene/ipcItemIcon.svg    res/graphicsScene/ipcItemIcon.png            30 30
tools/images/graphicsScene/rotation.svg       res/graphicsScene/rotation.png               30 30
tools/images/graphicsScene/ipcIcon.svg        res/graphicsScene/ipcIcon.png                30 30
tools/images/graphicsScene/bodyIcon.svg       res/graphicsScene/bodyIcon.png               30 30
tools/images/graphicsScene/carIcon.svg        res/graphicsScene/carIcon.png                30 30
tools/images/list.svg                         res/list.png                                 35 35
tools/images/hide.svg                         res/hide.png                                 24 24
tools/images/show.svg                         res/show.png                                 24 24
tools/images/delete.svg                       res/delete.png                               30 30
LIST

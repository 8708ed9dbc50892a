#!/bin/bash
# The view draws through a GLSL program: a Brick shader of the test's own
# (in the current folder, which the read search list tries first) paints
# its BrickColor on a white unlit cube of scenery; `glsl brcl` recolours it,
# `glsl use knots` spares the scenery, `glsl off` returns to fixed-function
# drawing, and a shader that does not compile is reported with the
# driver's log and leaves the cube white.
source "$(dirname "$0")/gui_lib.sh"

{
  echo "# box"; echo 8
  for z in -3 3; do echo "-3 -3 $z"; echo "3 -3 $z"; echo "3 3 $z"; echo "-3 3 $z"; done
  printf 'g 4 5 6 7\ng 0 3 2 1\ng 1 2 6 5\ng 0 4 7 3\ng 3 7 6 2\ng 0 1 5 4\n'
} >"$work/box.eobj"
mkdir -p "$work/shaders"
printf '#version 120\nvoid main() { gl_Position = ftransform(); }\n' >"$work/shaders/Brick.vert"
cat >"$work/shaders/Brick.frag" <<'GLSL'
#version 120
uniform vec3 BrickColor, MortarColor, LightPosition;
uniform vec2 BrickSize, BrickPct;
void main()
{
    gl_FragColor = vec4(BrickColor, 1.0);
    if (MortarColor.x + LightPosition.x + BrickSize.x + BrickPct.x < -1e30)
        gl_FragColor = vec4(0.5);
}
GLSL
cp "$work/shaders/Brick.vert" "$work/shaders/Broken.vert"
printf '#version 120\nvoid main() { gl_FragColor = vec4(1.0) }\n' >"$work/shaders/Broken.frag"

centre_matches() {
  local got
  gui_shot view "$work/view.png" || return 1
  got=$(convert "$work/view.png" -format "%[fx:round(255*p{w/2,h/2}.r)],%[fx:round(255*p{w/2,h/2}.g)],%[fx:round(255*p{w/2,h/2}.b)]" info:) || return 1
  echo "$got" >"$work/centre.txt"
  [[ "$got" =~ ^$1$ ]]
}

gui_start
gui_type "delete all"
gui_type "scenery object box"
gui_type "scenery on"
wait_seconds 20 centre_matches "255,255,255" || fail "no white cube at the view centre ($(cat "$work/centre.txt"))"
gui_type "glsl use scenery"
gui_type "glsl shader brick"
wait_seconds 20 centre_matches "255,7[67],7[67]" || fail "the cube is not in BrickColor ($(cat "$work/centre.txt"))"
gui_type "glsl brcl 0 1 0"
wait_seconds 20 centre_matches "0,255,0" || fail "brcl did not recolour the bricks ($(cat "$work/centre.txt"))"
gui_type "glsl use knots"
wait_seconds 20 centre_matches "255,255,255" || fail "use knots still draws the scenery through the shader ($(cat "$work/centre.txt"))"
gui_type "glsl use all"
wait_seconds 20 centre_matches "0,255,0" || fail "use all does not draw the scenery through the shader ($(cat "$work/centre.txt"))"
gui_type "glsl off"
wait_seconds 20 centre_matches "255,255,255" || fail "glsl off still draws through the shader ($(cat "$work/centre.txt"))"
gui_type "glsl shader brick"
wait_seconds 20 centre_matches "255,7[67],7[67]" || fail "the reloaded shader does not paint ($(cat "$work/centre.txt"))"
gui_type "glsl shader broken"
wait_seconds 20 centre_matches "255,255,255" || fail "the broken shader left a program in use ($(cat "$work/centre.txt"))"
gui_finish
grep -q "\`shaders/Broken.frag' does not compile:" "$work/QVput.log" || fail "the compile failure was not reported"
grep -A1 "\`shaders/Broken.frag' does not compile:" "$work/QVput.log" | tail -1 | grep -q . || fail "no driver's log after the complaint"
echo "passed"

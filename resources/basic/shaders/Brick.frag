#version 120
// Every other row shifted by half a brick; BrickPct of each cell is brick,
// the rest mortar.
uniform vec3 BrickColor;
uniform vec3 MortarColor;
uniform vec2 BrickSize;
uniform vec2 BrickPct;

varying float LightIntensity;
varying vec2 WallPosition;

void main()
{
    vec2 cell = WallPosition / BrickSize;
    if (fract(cell.y * 0.5) > 0.5)
        cell.x += 0.5;
    vec2 brick = step(fract(cell), BrickPct);
    gl_FragColor = vec4(mix(MortarColor, BrickColor, brick.x * brick.y) * LightIntensity, 1.0);
}

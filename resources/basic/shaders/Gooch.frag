#version 120
// Blends the cool and the warm tone by how far the surface faces the
// light, with a small highlight.
uniform vec3 SurfaceColor;
uniform vec3 WarmColor;
uniform vec3 CoolColor;
uniform float DiffuseWarm;
uniform float DiffuseCool;

varying float Facing;
varying vec3 Reflected;
varying vec3 ToEye;

void main()
{
    vec3 cool = min(CoolColor + DiffuseCool * SurfaceColor, 1.0);
    vec3 warm = min(WarmColor + DiffuseWarm * SurfaceColor, 1.0);
    vec3 tone = mix(cool, warm, Facing);
    float highlight = pow(max(dot(normalize(Reflected), normalize(ToEye)), 0.0), 32.0);
    gl_FragColor = vec4(min(tone + highlight, 1.0), 1.0);
}

#version 120
// A dot of radius DotSize in every cell of the Spacing grid.
uniform vec3 Spacing;
uniform float DotSize;
uniform vec3 ModelColor;
uniform vec3 PolkaDotColor;

varying vec3 ModelPosition;
varying float LightIntensity;

void main()
{
    vec3 cell = mod(ModelPosition, Spacing) - 0.5 * Spacing;
    float inside = 1.0 - smoothstep(DotSize - 0.02, DotSize + 0.02, length(cell));
    gl_FragColor = vec4(mix(ModelColor, PolkaDotColor, inside) * LightIntensity, 1.0);
}

#version 120
// Each ring runs from DarkColor to DarkColor + spread; GrainSizeRecip is
// the number of rings per unit.
uniform float GrainSizeRecip;
uniform vec3 DarkColor;
uniform vec3 spread;

varying float LightIntensity;
varying vec3 WoodPosition;

void main()
{
    float radius = length(WoodPosition.xy) + 0.1 * sin(WoodPosition.z * 3.0);
    float ring = fract(radius * GrainSizeRecip);
    vec3 colour = DarkColor + spread * smoothstep(0.0, 0.8, ring);
    gl_FragColor = vec4(colour * LightIntensity, 1.0);
}

#version 120
// Extent sets how far the flames reach between the two colours.
uniform sampler3D sampler3d;
uniform float Offset;
uniform float Extent;
uniform vec3 FireColor1;
uniform vec3 FireColor2;

varying float LightIntensity;
varying vec3 NoisePosition;

void main()
{
    vec4 octaves = texture3D(sampler3d, NoisePosition + vec3(Offset, 0.0, 0.0));
    float turbulence = abs(octaves.r - 0.5) + abs(octaves.g - 0.5) * 0.5 + abs(octaves.b - 0.5) * 0.25;
    float t = clamp(turbulence / max(Extent, 0.001), 0.0, 1.0);
    gl_FragColor = vec4(mix(FireColor1, FireColor2, t) * LightIntensity, 1.0);
}

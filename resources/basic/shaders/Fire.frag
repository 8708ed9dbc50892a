#version 120
// Turbulence of the four octaves drives a sine between the two colours;
// Noise adds to the turbulence.
uniform sampler3D FireNoise;
uniform float NoiseScale;
uniform vec3 Color1;
uniform vec3 Color2;
uniform float Noise;

varying float LightIntensity;
varying vec3 NoisePosition;

void main()
{
    vec4 octaves = texture3D(FireNoise, NoisePosition * NoiseScale);
    float turbulence = abs(octaves.r - 0.25) + abs(octaves.g - 0.125) + abs(octaves.b - 0.0625) +
                       abs(octaves.a - 0.03125) + Noise;
    float wave = clamp(sin(NoisePosition.y * 6.0 + turbulence * 12.0) * 0.5 + 0.5, 0.0, 1.0);
    gl_FragColor = vec4(mix(Color1, Color2, wave) * LightIntensity, 1.0);
}

#version 120
// Rings about the z axis disturbed by the noise volume; above
// GrainThreshold a ring shows grain, lighter or darker by LightGrains.
uniform sampler3D Noise;
uniform vec3 LightWoodColor;
uniform vec3 DarkWoodColor;
uniform float RingFreq;
uniform vec3 NoiseScale;
uniform float Noisiness;
uniform float GrainThreshold;
uniform float LightGrains;
uniform float GrainScale;

varying float LightIntensity;
varying vec3 WoodPosition;

void main()
{
    vec3 noise = texture3D(Noise, WoodPosition * NoiseScale).rgb * Noisiness;
    vec3 position = WoodPosition + noise;
    float ring = fract(length(position.xy) * RingFreq);
    ring = ring > 0.5 ? 1.0 - ring : ring;
    vec3 colour = mix(LightWoodColor, DarkWoodColor, 2.0 * ring);
    float grain = fract((noise.r + noise.g) * GrainScale);
    if (grain > GrainThreshold)
        colour *= LightGrains > 0.5 ? 1.1 : 0.9;
    gl_FragColor = vec4(min(colour, 1.0) * LightIntensity, 1.0);
}

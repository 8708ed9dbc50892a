#version 120
// The sum of the octaves blends the sky into the cloud colour.
uniform sampler3D Noise;
uniform vec3 SkyColor;
uniform vec3 CloudColor;

varying float LightIntensity;
varying vec3 NoisePosition;

void main()
{
    vec4 octaves = texture3D(Noise, NoisePosition);
    float cloud = clamp((octaves.r + octaves.g + octaves.b + octaves.a - 0.5) * 1.5, 0.0, 1.0);
    gl_FragColor = vec4(mix(SkyColor, CloudColor, cloud) * LightIntensity, 1.0);
}

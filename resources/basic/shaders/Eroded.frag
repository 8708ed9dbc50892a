#version 120
// Offset shifts the sampling point (x, z) and the erosion level (y).
uniform sampler3D sampler3d;
uniform vec3 Offset;

varying float LightIntensity;
varying vec3 NoisePosition;

void main()
{
    vec4 octaves = texture3D(sampler3d, NoisePosition + vec3(Offset.x, 0.0, Offset.z));
    float level = (octaves.r + octaves.g + octaves.b + octaves.a) * 0.25;
    if (level < 0.45 + Offset.y)
        discard;
    vec3 colour = vec3(0.75, 0.6, 0.45) * (0.5 + level);
    gl_FragColor = vec4(min(colour, 1.0) * LightIntensity, 1.0);
}

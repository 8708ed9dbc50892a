#version 120
// Flames: noise sampled at the model position, scaled and moved by Offset
// (set per bead).
uniform vec3 LightPosition;
uniform float Scale;
uniform vec3 Offset;

varying float LightIntensity;
varying vec3 NoisePosition;

void main()
{
    vec3 eye_position = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    LightIntensity = 0.3 + 0.7 * abs(dot(normalize(LightPosition - eye_position), normal));
    NoisePosition = vec3(gl_Vertex) * Scale + Offset;
    gl_Position = ftransform();
}

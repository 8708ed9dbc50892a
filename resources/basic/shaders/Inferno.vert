#version 120
// Fire that rolls along x: the noise volume sampled at the scaled model
// position shifted by Offset.
uniform float Scale;

varying float LightIntensity;
varying vec3 NoisePosition;

void main()
{
    vec3 eye_position = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    LightIntensity = 0.4 + 0.6 * abs(dot(normal, normalize(-eye_position)));
    NoisePosition = vec3(gl_Vertex) * Scale;
    gl_Position = ftransform();
}

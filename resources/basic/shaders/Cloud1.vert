#version 120
// Clouds in a sky: the noise volume sampled at the scaled model position.
uniform vec3 LightPos;
uniform float Scale;

varying float LightIntensity;
varying vec3 NoisePosition;

void main()
{
    vec3 eye_position = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    LightIntensity = 0.3 + 0.7 * abs(dot(normalize(LightPos - eye_position), normal));
    NoisePosition = vec3(gl_Vertex) * Scale;
    gl_Position = ftransform();
}

#version 120
// A surface eaten away where the noise falls below a level that Offset
// moves.
uniform vec3 LightPosition;
uniform float Scale;

varying float LightIntensity;
varying vec3 NoisePosition;

void main()
{
    vec3 eye_position = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    LightIntensity = 0.2 + 0.8 * abs(dot(normalize(LightPosition - eye_position), normal));
    NoisePosition = vec3(gl_Vertex) * Scale;
    gl_Position = ftransform();
}

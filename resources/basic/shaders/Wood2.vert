#version 120
// Wood with noisy rings and grain.
uniform vec3 LightPos;
uniform float Scale;

varying float LightIntensity;
varying vec3 WoodPosition;

void main()
{
    vec3 eye_position = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    LightIntensity = 0.3 + 0.7 * abs(dot(normalize(LightPos - eye_position), normal));
    WoodPosition = vec3(gl_Vertex) * Scale;
    gl_Position = ftransform();
}

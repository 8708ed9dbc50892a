#version 120
// Growth rings about the model's z axis, without noise.
uniform vec3 LightPosition;
uniform float Scale;

varying float LightIntensity;
varying vec3 WoodPosition;

void main()
{
    vec3 eye_position = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    LightIntensity = 0.3 + 0.7 * abs(dot(normalize(LightPosition - eye_position), normal));
    WoodPosition = vec3(gl_Vertex) * Scale;
    gl_Position = ftransform();
}

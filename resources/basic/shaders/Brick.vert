#version 120
// Bricks laid in the model's xy-plane.
uniform vec3 LightPosition;

varying float LightIntensity;
varying vec2 WallPosition;

void main()
{
    vec3 eye_position = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    LightIntensity = 0.3 + 0.7 * max(dot(normalize(LightPosition - eye_position), normal), 0.0);
    WallPosition = gl_Vertex.xy;
    gl_Position = ftransform();
}

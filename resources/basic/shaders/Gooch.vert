#version 120
// Gooch tones: the light's side of the surface warm, the far side cool.
uniform vec3 LightPosition;

varying float Facing;
varying vec3 Reflected;
varying vec3 ToEye;

void main()
{
    vec3 eye_position = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec3 to_light = normalize(LightPosition - eye_position);
    Reflected = normalize(reflect(-to_light, normal));
    ToEye = normalize(-eye_position);
    Facing = 0.5 * (dot(to_light, normal) + 1.0);
    gl_Position = ftransform();
}

#version 120
// The colour of each bead's orb, lit from the eye.
varying float Diffuse;

void main()
{
    vec3 eye_position = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    Diffuse = abs(dot(normal, normalize(-eye_position)));
    gl_Position = ftransform();
}

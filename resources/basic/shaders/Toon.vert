#version 120
// Cartoon shading: the normal and the view direction to the fragments.
varying vec3 Normal;
varying vec3 ToEye;

void main()
{
    Normal = normalize(gl_NormalMatrix * gl_Normal);
    ToEye = normalize(-vec3(gl_ModelViewMatrix * gl_Vertex));
    gl_Position = ftransform();
}

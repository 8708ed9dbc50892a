#version 120
// Black where the surface turns away by more than Edge, PhongColor where
// it faces the eye more than Phong, DiffuseColor between.
uniform float Edge;
uniform float Phong;
uniform vec3 DiffuseColor;
uniform vec3 PhongColor;

varying vec3 Normal;
varying vec3 ToEye;

void main()
{
    float facing = abs(dot(normalize(Normal), normalize(ToEye)));
    vec3 colour = DiffuseColor;
    if (facing < Edge)
        colour = vec3(0.0);
    else if (facing > Phong)
        colour = PhongColor;
    gl_FragColor = vec4(colour, 1.0);
}

#version 120
// OrbColour is set before each bead of the tube is drawn.
uniform vec3 OrbColour;

varying float Diffuse;

void main()
{
    gl_FragColor = vec4(OrbColour * (0.25 + 0.75 * Diffuse), 1.0);
}

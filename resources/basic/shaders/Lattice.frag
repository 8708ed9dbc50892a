#version 120
// Fragments away from the bars (Threshold wide, Scale per unit) are
// discarded, so the far side of the tube shows through.
uniform vec3 SurfaceColor;
uniform vec2 Scale;
uniform vec2 Threshold;

varying vec3 DiffuseLight;
varying vec3 SpecularLight;
varying vec2 LatticePosition;

void main()
{
    vec2 cell = fract(LatticePosition * Scale);
    if (cell.x > Threshold.x && cell.y > Threshold.y)
        discard;
    gl_FragColor = vec4(min(SurfaceColor * DiffuseLight + SpecularLight, 1.0), 1.0);
}

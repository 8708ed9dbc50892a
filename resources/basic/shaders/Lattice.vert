#version 120
// A surface cut into a lattice of bars, lit with ambient, diffuse and
// specular terms.
uniform vec3 LightPosition;
uniform vec3 LightColor;
uniform vec3 EyePosition;
uniform vec3 Specular;
uniform vec3 Ambient;
uniform float Kd;

varying vec3 DiffuseLight;
varying vec3 SpecularLight;
varying vec2 LatticePosition;

void main()
{
    vec3 eye_position = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec3 to_light = normalize(LightPosition - eye_position);
    vec3 to_eye = normalize(EyePosition - eye_position);
    vec3 halfway = normalize(to_light + to_eye);
    float diffuse = abs(dot(normal, to_light));
    float specular = pow(max(dot(normal, halfway), 0.0), 32.0);
    DiffuseLight = LightColor * Kd * diffuse + Ambient;
    SpecularLight = Specular * specular;
    LatticePosition = gl_Vertex.xy;
    gl_Position = ftransform();
}

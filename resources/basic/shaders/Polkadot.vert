#version 120
// Dots fixed in model space, with diffuse and specular light.
uniform vec3 LightPosition;
uniform float SpecularContribution;

varying vec3 ModelPosition;
varying float LightIntensity;

void main()
{
    vec3 eye_position = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec3 to_light = normalize(LightPosition - eye_position);
    vec3 reflected = reflect(-to_light, normal);
    float diffuse = max(dot(to_light, normal), 0.0);
    float specular = diffuse > 0.0 ? pow(max(dot(reflected, normalize(-eye_position)), 0.0), 16.0) : 0.0;
    LightIntensity = (1.0 - SpecularContribution) * diffuse + SpecularContribution * specular + 0.15;
    ModelPosition = vec3(gl_Vertex);
    gl_Position = ftransform();
}

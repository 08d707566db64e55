#pragma once

#include <string>

#include <epoxy/gl.h>

namespace engine {

// A linked vertex and fragment shader pair; owns the GL program.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False, with the compiler's words in `problem`, when either stage does not build.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& problem);
    void Use() const { glUseProgram(program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }

private:
    GLuint program = 0;
};

}  // namespace engine

/*
 * Compiles a vertex and a fragment shader, links them into one program and reports the driver's
 * log when a step fails. A failed Build leaves no GL object behind, and `program` is set only
 * after a successful link.
 */
#include "engine/window/GlProgram.h"

#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed character, so an empty log reads as an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, with the shader already deleted and its log in `problem`.
GLuint Compile(GLenum stage, const char* source, std::string& problem) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        problem = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& problem) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, problem);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, problem);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are merely marked here; GL frees them together with the program, also when
    // the link failed.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        problem = InfoLog(program, true);
        glDeleteProgram(program);
        // Back to 0, so the destructor does not delete the name again.
        program = 0;
        return false;
    }
    return true;
}

}  // namespace engine

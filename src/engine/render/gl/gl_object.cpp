/*
 * Creates and deletes one OpenGL name of the chosen kind, tied to the context that was current
 * when it was made.
 */
#include "engine/render/gl/gl_object.h"

#include <GLES3/gl3.h>

namespace tarvo {

unsigned GlObject::Create() {
  Reset();
  // Stamps the object with the present context; once AbandonAll moves the count on, it reads as
  // absent.
  context = currentContext;
  switch (kind) {
    case Kind::Texture:
      glGenTextures(1, &name);
      break;
    case Kind::Buffer:
      glGenBuffers(1, &name);
      break;
    case Kind::VertexArray:
      glGenVertexArrays(1, &name);
      break;
    case Kind::Framebuffer:
      glGenFramebuffers(1, &name);
      break;
    case Kind::Renderbuffer:
      glGenRenderbuffers(1, &name);
      break;
    case Kind::Program:
      name = glCreateProgram();
      break;
  }
  return name;
}

void GlObject::Reset() {
  // A name from an earlier context is only forgotten, because the same number may belong to
  // another object in the present one.
  if (*this) {
    switch (kind) {
      case Kind::Texture:
        glDeleteTextures(1, &name);
        break;
      case Kind::Buffer:
        glDeleteBuffers(1, &name);
        break;
      case Kind::VertexArray:
        glDeleteVertexArrays(1, &name);
        break;
      case Kind::Framebuffer:
        glDeleteFramebuffers(1, &name);
        break;
      case Kind::Renderbuffer:
        glDeleteRenderbuffers(1, &name);
        break;
      case Kind::Program:
        glDeleteProgram(name);
        break;
    }
  }
  name = 0;
}

}  // namespace tarvo

// The floor a frame of the game is judged against: a bare GLFW + OpenGL ES 3 window that draws K
// lit boxes with one draw call each (K = 0: one triangle), cleared and presented every frame on
// the game's cadence, 60 a second. `blockpark_gl_floor [--boxes K] [--seconds S] [--windowed WxH]`
// prints one line of JSON: frames, process CPU per frame (every thread, the driver's included),
// the share of a core, and the first frame's time after the process started. Nothing of the game.

#include <GLES3/gl3.h>
#define GLFW_INCLUDE_NONE
#include "FloorScene.h"

#include <GLFW/glfw3.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace floorscene;

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Seconds since the kernel started this process, as the game measures its first frame.
double SecondsSinceExec() {
    std::ifstream stat("/proc/self/stat"), uptime("/proc/uptime");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    double up = 0;
    if (close == std::string::npos || !(uptime >> up)) return -1;
    // Field 22 (starttime, in clock ticks) counts from the ')' that ends field 2.
    const char* p = text.c_str() + close + 2;
    for (int field = 3; field < 22 && *p; ++field)
        p = std::strchr(p, ' ') ? std::strchr(p, ' ') + 1 : p + std::strlen(p);
    return up - std::strtod(p, nullptr) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char** argv) {
    int boxes = 204, width = 720, height = 1280;
    double seconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--boxes")
            boxes = std::atoi(argv[i + 1]);
        else if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (a == "--windowed")
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    }
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    GLFWwindow* window = glfwCreateWindow(width, height, "floor", nullptr, nullptr);
    if (!window) return 1;
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, boxes > 0 ? kVertex : R"(#version 300 es
in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)"));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, boxes > 0 ? kFragment : R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.5, 0.2, 1.0); }
)"));
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aNormal");
    glLinkProgram(program);
    glUseProgram(program);

    std::vector<float> vertices;
    std::vector<unsigned short> indices;
    if (boxes > 0)
        BoxMesh(vertices, indices);
    else
        vertices = {-0.5f, -0.5f, 0, 0, 0, 1, 0.5f, -0.5f, 0, 0, 0, 1, 0, 0.5f, 0, 0, 0, 1},
        indices = {0, 1, 2};
    UploadMesh(vertices, indices);
    const GLint model = glGetUniformLocation(program, "uModel"),
                color = glGetUniformLocation(program, "uColor");
    float viewProjection[16];
    Perspective(viewProjection, 0.9f, float(width) / float(height), 0.5f, 100.f);
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, viewProjection);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);

    // The boxes stand in a grid that fills the view, as a board does, and turn a little each
    // frame so that every frame is new.
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(boxes) * width / height))));
    const auto period = std::chrono::duration<double>(1.0 / 60);
    auto deadline = std::chrono::steady_clock::now();
    const auto start = deadline;
    double firstFrame = -1, cpuAtSteady = 0;
    long frames = 0;
    const long warmUp = 10;
    std::chrono::steady_clock::time_point steady;
    while (!glfwWindowShouldClose(window)) {
        glfwPollEvents();
        glViewport(0, 0, width, height);
        glClearColor(0.75f, 0.85f, 0.92f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const float turn = float(frames) * 0.02f;
        for (int i = 0; i < boxes; ++i) {
            const float x = (float(i % columns) - float(columns - 1) / 2) * 1.1f;
            const float y =
                (std::floor(float(i) / float(columns)) - std::floor(float(boxes) / float(columns)) / 2) *
                1.1f;
            const float c = std::cos(turn + float(i)), s = std::sin(turn + float(i));
            const float m[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, x, y, -float(columns) * 1.25f, 1};
            glUniformMatrix4fv(model, 1, GL_FALSE, m);
            glUniform3f(color, 0.3f + 0.5f * float(i % 3) / 2, 0.5f, 0.8f);
            glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        }
        if (boxes == 0) glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
        glfwSwapBuffers(window);
        ++frames;
        const auto now = std::chrono::steady_clock::now();
        if (firstFrame < 0) firstFrame = SecondsSinceExec();
        if (frames == warmUp) {
            steady = now;
            cpuAtSteady = ProcessCpuSeconds();
        }
        if (std::chrono::duration<double>(now - start).count() >= seconds) break;
        // The game's own cadence where the swap does not wait for the display.
        deadline += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
        if (deadline < now - period) deadline = now;
        std::this_thread::sleep_until(deadline);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - steady).count();
    const double cpu = ProcessCpuSeconds() - cpuAtSteady;
    const long counted = frames - warmUp;
    std::printf("{\"program\":\"gl_floor\",\"boxes\":%d,\"frames\":%ld,\"fps\":%.1f,"
                "\"process_cpu_ms_per_frame\":%.2f,\"cpu_percent\":%.1f,\"first_frame_ms\":%.0f,"
                "\"width\":%d,\"height\":%d}\n",
                boxes, counted, double(counted) / wall, counted > 0 ? cpu * 1e3 / double(counted) : 0.0,
                100 * cpu / wall, firstFrame * 1e3, width, height);
    glfwTerminate();
    return 0;
}

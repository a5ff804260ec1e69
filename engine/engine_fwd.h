#pragma once
// Forward declarations of the engine's component types, for headers that only hold references.

namespace engine {
class GameObject;
class Transform;
class RectTransform;
class Camera;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class AudioSource;
class Animator;
class Animation;
class BoxCollider;
class Rigidbody;
class Rigidbody2D;
class Image;
class Label;
class Button; // NOLINT(bugprone-forward-declaration-namespace): the UI button, not the board's
class CanvasGroup;
struct Sprite;
class Canvas;
} // namespace engine

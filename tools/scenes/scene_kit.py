"""Small builders for scene-file objects and the engine's components.

Each builder knows one component type's field names, so a renamed field is changed here only.
"""


def obj(name, position=None, rotation=None, scale=None, active=True, components=None,
        children=None):
    o = {"name": name}
    if position is not None:
        o["position"] = [round(float(v), 4) for v in position]
    if rotation is not None:
        o["rotation"] = [round(float(v), 4) for v in rotation]
    if scale is not None:
        o["scale"] = [round(float(v), 4) for v in scale]
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def component(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


# ---- Drawing -------------------------------------------------------------------------------
def mesh(shape, color, texture=None, tiling=None, transparent=False, unlit=False,
         specular=None, shadow=False, material=None):
    c = component("MeshRenderer", mesh=shape, color=color)
    if texture:
        c["texture"] = texture
    if tiling:
        c["tiling"] = tiling
    if transparent:
        c["transparent"] = True
    if unlit:
        c["unlit"] = True
    if specular is not None:
        c["specular"] = specular
    if shadow:
        c["castShadow"] = True
        c["shadowGroundY"] = 0.0 if isinstance(shadow, bool) else shadow
    if material:
        c["material"] = material
    return c


def course_mesh(size_x, size_z, holes, hole_radius, hole_depth):
    return component("MeshRenderer", mesh="course", color="#FFFFFF", texture="grass",
                     tiling=[0.25, 0.25], courseSize=[size_x, size_z], courseSubdivisions=64,
                     courseHoles=[v for h in holes for v in h], holeRadius=hole_radius,
                     holeDepth=hole_depth)


def camera(fov, near, far, sky_top, sky_bottom):
    return component("Camera", fieldOfView=fov, nearClip=near, farClip=far, background="sky",
                     skyTop=sky_top, skyBottom=sky_bottom)


def blur(strength, enabled=True):
    return component("BlurEffect", strength=strength, enabled=enabled)


def light():
    return component("Light")


def particles(count, lifetime, speed, gravity, size, colors, additive, shape):
    return component("ParticleSystem", maxParticles=max(count, 16), burstCount=count,
                     lifetime=lifetime[1], lifetimeRandom=round(1 - lifetime[0] / lifetime[1], 3),
                     startSpeedMin=speed[0], startSpeedMax=speed[1], gravity=gravity,
                     startSize=size[0], endSize=size[1], startColor=colors[0], endColor=colors[1],
                     additive=additive, shape=shape)


def trail(width, time, color):
    return component("TrailRenderer", width=width, time=time, color=color)


# ---- Physics -------------------------------------------------------------------------------
def rigid_body(mass, drag=0.0, angular_drag=0.05, kinematic=False):
    return component("RigidBody", mass=mass, drag=drag, angularDrag=angular_drag,
                     isKinematic=kinematic)


def _material(c, friction, rolling_friction, bounciness, trigger):
    if friction is not None:
        c["friction"] = friction
    if rolling_friction is not None:
        c["rollingFriction"] = rolling_friction
    if bounciness is not None:
        c["bounciness"] = bounciness
    if trigger:
        c["isTrigger"] = True
    return c


def box_collider(size=None, center=None, friction=None, rolling_friction=None, bounciness=None,
                 trigger=False):
    c = component("BoxCollider")
    if size is not None:
        c["size"] = size
    if center is not None:
        c["center"] = center
    return _material(c, friction, rolling_friction, bounciness, trigger)


def sphere_collider(radius, friction=None, rolling_friction=None, bounciness=None, trigger=False):
    return _material(component("SphereCollider", radius=radius), friction, rolling_friction,
                     bounciness, trigger)


def cylinder_collider(radius, height, center=None, friction=None, rolling_friction=None,
                      bounciness=None, trigger=False):
    c = component("CylinderCollider", radius=radius, height=height)
    if center is not None:
        c["center"] = center
    return _material(c, friction, rolling_friction, bounciness, trigger)


def mesh_collider(shape, friction=None, rolling_friction=None, bounciness=None):
    # The triangles come from the MeshRenderer on the same object (the drawn green).
    c = component("MeshCollider", mesh=shape)
    return _material(c, friction, rolling_friction, bounciness, False)


# ---- Audio ---------------------------------------------------------------------------------
def audio_source(volume=1.0, clip=None):
    c = component("AudioSource", volume=volume)
    if clip:
        c["clip"] = clip
    return c

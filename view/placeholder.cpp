// Keeps the viewer library non-empty until its first source file lands; delete then.
namespace krx {}

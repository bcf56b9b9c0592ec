# filled in by the utility library work

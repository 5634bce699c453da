// Parses each Gradle build file given (Groovy syntax; nothing is run) and exits 1 on the first error.
import org.codehaus.groovy.control.CompilationFailedException

def failed = false
args.each { path ->
  try {
    new GroovyShell().parse(new File(path))
  } catch (CompilationFailedException e) {
    System.err.println(e.message)
    failed = true
  }
}
System.exit(failed ? 1 : 0)
